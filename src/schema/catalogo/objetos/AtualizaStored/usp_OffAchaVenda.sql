CREATE PROCEDURE usp_OffAchaVenda
  @codoff int,
  @resp numeric(6),
  @data smalldatetime
WITH ENCRYPTION AS
begin
  RETURN 0
end

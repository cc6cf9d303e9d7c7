CREATE PROCEDURE usp_MaiorParcelaRec
  @resp numeric(6),
  @docto char(9)
WITH ENCRYPTION AS
begin
  RETURN 0
end

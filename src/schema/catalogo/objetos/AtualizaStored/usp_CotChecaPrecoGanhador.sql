CREATE PROCEDURE usp_CotChecaPrecoGanhador
  @codigo numeric(6),
  @codprod numeric(6)
WITH ENCRYPTION AS
begin
  RETURN 0
end

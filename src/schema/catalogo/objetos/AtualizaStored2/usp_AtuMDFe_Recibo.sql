CREATE PROCEDURE usp_AtuMDFe_Recibo
  @codigo numeric(6),
  @recibo CHAR(15)
WITH ENCRYPTION AS
begin
  RETURN 0
end

CREATE PROCEDURE usp_AtuMDFe_Lote
  @codigo numeric(6),
  @lote numeric(15)
WITH ENCRYPTION AS
begin
  RETURN 0
end

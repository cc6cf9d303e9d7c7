CREATE PROCEDURE usp_AtuMDFe_Lote
  @codigo numeric(6),
  @lote numeric(15)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  BEGIN TRANSACTION
  UPDATE fc_mdfe
  SET mdfe_lot = @lote
  WHERE codigo = @codigo
  COMMIT TRANSACTION
end

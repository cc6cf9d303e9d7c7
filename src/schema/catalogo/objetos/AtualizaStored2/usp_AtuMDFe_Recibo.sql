CREATE PROCEDURE usp_AtuMDFe_Recibo
  @codigo numeric(6),
  @recibo CHAR(15)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  BEGIN TRANSACTION
  UPDATE fc_mdfe
  SET mdfe_rec = @recibo
  WHERE codigo = @codigo
  COMMIT TRANSACTION
end

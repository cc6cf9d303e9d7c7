CREATE PROCEDURE usp_AtuNf_Recibo
  @codigo numeric(6),
  @recibo CHAR(15)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  BEGIN TRANSACTION
  UPDATE fc_nf
  SET nfe_rec = @recibo
  WHERE codigo = @codigo
  COMMIT TRANSACTION
end

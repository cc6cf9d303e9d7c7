CREATE PROCEDURE usp_AtuNf_Lote
  @codigo numeric(6),
  @lote numeric(15)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  BEGIN TRANSACTION
  UPDATE fc_nf
  SET nfe_lot = @lote
  WHERE codigo = @codigo
  COMMIT TRANSACTION
end

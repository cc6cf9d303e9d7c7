CREATE PROCEDURE usp_AtuNf_ProtID
  @codigo numeric(6),
  @protID CHAR(25)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  BEGIN TRANSACTION
  UPDATE fc_nf
  SET nfe_protid = @protID
  WHERE codigo = @codigo
  COMMIT TRANSACTION
end

CREATE PROCEDURE usp_AtuMDFe_Chave
  @codigo numeric(6),
  @key char(44)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  BEGIN TRANSACTION
  UPDATE fc_mdfe
  SET mdfe_key = @key
  WHERE codigo = @codigo
  COMMIT TRANSACTION
end

CREATE PROCEDURE usp_AtuNf_Chave
  @codigo numeric(6),
  @key char(60)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  -- The column holds 44 characters: refuse a longer key before any transaction is open.
  IF LEN( @key ) > 44
  BEGIN
    RAISERROR( 'CHAVE DA NF-E COM MAIS DE 44 CARACTERES', 16, 1 )
    RETURN
  END
  BEGIN TRANSACTION
  UPDATE fc_nf
  SET nfe_key = RTRIM( @key )
  WHERE codigo = @codigo
  COMMIT TRANSACTION
end

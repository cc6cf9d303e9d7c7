CREATE PROCEDURE usp_ChecaAliqInterUF
  @resp NUMERIC(6),
  @uf_Origem CHAR(2),
  @valor NUMERIC(7,2) OUTPUT
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  DECLARE @uf CHAR(2)
  SET @valor = 0
  SELECT @uf = c.uf
  FROM cliente p
  INNER JOIN cidades c ON c.codigo = p.municipio
  WHERE p.codigo = @resp
  -- Without a known destination state the sale is taken as internal.
  IF ISNULL( @uf, '' ) = '' OR @uf = @uf_Origem
    RETURN
  SELECT @valor = ISNULL( MAX( a.interuf ), 0 )
  FROM aliquota a
  WHERE a.uf = @uf
end

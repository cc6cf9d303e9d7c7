CREATE PROCEDURE usp_ChecaCreditoCliente
  @resp numeric(6),
  @carenciaDiasBloq numeric(2),
  @vencido numeric(12,2) OUTPUT,
  @aberto numeric(12,2) OUTPUT,
  @limite numeric(10,2) OUTPUT,
  @chDevoluc numeric(10,2) OUTPUT,
  @posicao char(1) OUTPUT
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  DECLARE @carencia int
  DECLARE @hoje datetime

  SELECT @carencia = s.carenciaDt
  FROM cliente c
  INNER JOIN clisegto s ON s.codigo = c.segto
  WHERE c.codigo = @resp
  SET @carencia = ISNULL( @carencia , 0 )
  IF @carencia = 0
    SET @carencia = ISNULL( @carenciaDiasBloq , 0 )

  SELECT @limite = limite,
         @posicao = posicao
  FROM cliente
  WHERE codigo = @resp

  -- Today at midnight.
  SET @hoje = DATEADD( dd , DATEDIFF( dd , 0 , GETDATE() ) , 0 )

  SELECT @vencido = SUM( valorAb )
  FROM receber
  WHERE resp = @resp
    AND posicao = 'AB'
    AND DATEADD( dd , @carencia , vencto ) < @hoje

  SELECT @aberto = SUM( valorAb )
  FROM receber
  WHERE resp = @resp
    AND posicao = 'AB'

  SELECT @chDevoluc = SUM( r.valor )
  FROM receber r
  INNER JOIN chRec ch ON ch.codigo = r.cheque
  WHERE r.resp = @resp
    AND r.posicao = 'AB'
    AND ch.Devoluc = 'S'

  SET @vencido = ISNULL( @vencido , 0 )
  SET @aberto = ISNULL( @aberto , 0 )
  SET @limite = ISNULL( @limite , 0 )
  SET @chDevoluc = ISNULL( @chDevoluc , 0 )
  SET @posicao = ISNULL( @posicao , '0' )
end

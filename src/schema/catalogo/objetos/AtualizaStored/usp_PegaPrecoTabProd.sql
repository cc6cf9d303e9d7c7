CREATE PROCEDURE usp_PegaPrecoTabProd
  @codprod numeric(6),
  @planove numeric(6),
  @codfil int,
  @venda numeric(10,2) OUTPUT
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  DECLARE @descPlano char(1)
  DECLARE @vendaProduto numeric(10,2)
  DECLARE @hoje datetime
  DECLARE @amanha datetime
  -- Promotion dates are whole days: a promotion runs until the end of its last day.
  SET @hoje = DATEADD( dd , DATEDIFF( dd , 0 , GETDATE() ) , 0 )
  SET @amanha = DATEADD( dd , 1 , @hoje )
  SET @venda = NULL

  SELECT
    @descPlano = e.DESCPLANO,
    @vendaProduto = e.VENDA
  FROM {{FonteProduto}} e
  WHERE e.CODIGO = @codprod

  IF @descPlano = '1'
    SELECT
      @venda = CASE
                 WHEN ( p.PROMOCV > 0 ) AND ( p.PROMOCDT1 < @amanha ) AND ( p.PROMOCDT2 >= @hoje ) THEN p.PROMOCV
                 ELSE p.VENDA
               END
    FROM at_preco p
    WHERE p.CODPROD = @codprod
      AND p.PLANOVE = @planove

  -- A product without a row in the plan's price table is priced by the plan's percentage.
  IF @venda IS NULL
    SELECT
      @venda = @vendaProduto + @vendaProduto * ISNULL( pl.DESCACRESI , 0 ) / 100
    FROM at_planove pl
    WHERE pl.CODIGO = @planove

  IF @venda IS NULL
    SET @venda = ISNULL( @vendaProduto , 0 )
end

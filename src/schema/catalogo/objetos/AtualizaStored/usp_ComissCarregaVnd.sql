CREATE PROCEDURE usp_ComissCarregaVnd
  @nvenda INT
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  DECLARE @descVenda numeric(12,2), @totalItens numeric(14,4)
  SELECT @descVenda = ISNULL( DESCACRES , 0 )
  FROM venda
  WHERE CODIGO = @nvenda
  -- The sale's discount or surcharge is shared among all its sold items in proportion to their value.
  SELECT @totalItens = SUM( i.QUANT * i.UNITARIO + ISNULL( i.DESCACRES , 0 ) )
  FROM vendai i
  WHERE i.NVENDA = @nvenda
    AND i.SEQ > 0
    AND ISNULL( i.POSICAO , '' ) <> 'C'
  SET @descVenda = ISNULL( @descVenda , 0 )
  SELECT
    i.NVENDA,
    i.SEQ,
    i.CODPROD,
    e.NOME AS NOMEPROD,
    e.UN,
    i.QUANT,
    i.UNITARIO,
    i.DESCACRES,
    p.FUNARIO AS VENDOR,
    f.FATOR1 AS COMISSAOPADRAO,
    e.COMISSAO AS COMISSAOITEM,
    CAST( i.QUANT * i.UNITARIO + ISNULL( i.DESCACRES , 0 ) AS numeric(12,2) ) AS VALORITEM,
    CAST( CASE
            WHEN ISNULL( @totalItens , 0 ) = 0 THEN i.QUANT * i.UNITARIO + ISNULL( i.DESCACRES , 0 )
            ELSE ( i.QUANT * i.UNITARIO + ISNULL( i.DESCACRES , 0 ) )
                 * ( 1 + @descVenda / @totalItens )
          END AS numeric(12,2) ) AS VALORLIQUIDO
  FROM vendai i
    INNER JOIN estoque e ON e.CODIGO = i.CODPROD
    LEFT JOIN at_pedido p ON p.CODIGO = i.NVENDA
    LEFT JOIN at_funario f ON f.CODIGO = p.FUNARIO
  WHERE i.NVENDA = @nvenda
    AND i.SEQ > 0
    AND ISNULL( i.POSICAO , '' ) <> 'C'
    AND ISNULL( e.COMISSIONADO , '1' ) <> '0'
  ORDER BY i.SEQ
end

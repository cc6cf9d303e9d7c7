CREATE PROCEDURE usp_Inventario
  @dt DateTime,
  @codfil Numeric(4),
  @agrupTipo numeric(1)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  -- The position at the end of the day @dt.
  DECLARE @ate datetime
  SET @ate = DATEADD( dd , DATEDIFF( dd , 0 , @dt ) + 1 , 0 )

  -- Each ledger row carries the balance it left behind, kept per branch, shop ('L') or deposit
  -- ('D'), lot, size and colour. The last row of each such balance up to @ate gives its position;
  -- the positions are then added up to the requested grouping.
  SELECT r.codprod AS codigo,
         e.nome AS nome,
         e.un AS un,{{#Est_GradeCor}}
         r.grade AS grade,
         r.cor AS cor,{{/Est_GradeCor}}{{#EST_LOTE}}
         r.lote AS lote,{{/EST_LOTE}}
         CASE WHEN @agrupTipo = 1 THEN CASE WHEN r.tipo = 'D' THEN 'D' ELSE 'L' END ELSE '' END AS tipo,
         SUM( r.saldo ) AS saldo,
         e.custo AS custo,
         SUM( r.saldo ) * e.custo AS total
  FROM razaloja r
  LEFT JOIN estoque e ON e.codigo = r.codprod
  WHERE r.data < @ate
    AND ( @codfil = 0 OR r.codfil = @codfil )
    AND NOT EXISTS ( SELECT 1
                     FROM razaloja p
                     WHERE p.codprod = r.codprod
                       AND p.codfil = r.codfil
                       AND CASE WHEN p.tipo = 'D' THEN 'D' ELSE 'L' END = CASE WHEN r.tipo = 'D' THEN 'D' ELSE 'L' END
                       AND ISNULL( p.lote , 0 ) = ISNULL( r.lote , 0 )
                       AND ISNULL( p.grade , 0 ) = ISNULL( r.grade , 0 )
                       AND ISNULL( p.cor , 0 ) = ISNULL( r.cor , 0 )
                       AND p.data < @ate
                       AND ( p.data > r.data
                             OR ( p.data = r.data AND p.chavepri > r.chavepri ) ) )
  GROUP BY r.codprod,
           e.nome,
           e.un,
           e.custo,{{#Est_GradeCor}}
           r.grade,
           r.cor,{{/Est_GradeCor}}{{#EST_LOTE}}
           r.lote,{{/EST_LOTE}}
           CASE WHEN @agrupTipo = 1 THEN CASE WHEN r.tipo = 'D' THEN 'D' ELSE 'L' END ELSE '' END
  ORDER BY r.codprod,{{#Est_GradeCor}}
           r.grade,
           r.cor,{{/Est_GradeCor}}{{#EST_LOTE}}
           r.lote,{{/EST_LOTE}}
           tipo
end

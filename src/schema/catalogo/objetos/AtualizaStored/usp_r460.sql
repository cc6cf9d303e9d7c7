CREATE PROCEDURE usp_r460
  @nvenda int
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  -- Sequence 0 is not a sold item; cancelled items ('C') are left out.
  SELECT
    i.CODPROD,
    e.NOME AS NOMEPROD,
    e.UN,
    i.ALIQUOTA,
    CAST( SUM( i.QUANT ) AS numeric(12,3) ) AS QUANT,
    CAST( SUM( i.QUANT * i.UNITARIO ) AS numeric(12,2) ) AS VALOR,
    CAST( SUM( ISNULL( i.DESCACRES , 0 ) ) AS numeric(12,2) ) AS DESCACRES,
    CAST( SUM( i.QUANT * i.UNITARIO + ISNULL( i.DESCACRES , 0 ) ) AS numeric(12,2) ) AS TOTAL
  FROM vendai i
    LEFT JOIN estoque e ON e.CODIGO = i.CODPROD
  WHERE i.NVENDA = @nvenda
    AND i.SEQ <> 0
    AND ISNULL( i.POSICAO , '' ) <> 'C'
  GROUP BY i.CODPROD, e.NOME, e.UN, i.ALIQUOTA
  ORDER BY i.CODPROD, i.ALIQUOTA
end

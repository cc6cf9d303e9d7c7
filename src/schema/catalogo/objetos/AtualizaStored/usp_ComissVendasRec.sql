CREATE PROCEDURE usp_ComissVendasRec
  @d1 DateTime,
  @d2 DateTime,
  @vendor Numeric(6)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  DECLARE @ini DateTime, @fim DateTime
  SET @ini = DATEADD( day , DATEDIFF( day , 0 , @d1 ) , 0 )
  SET @fim = DATEADD( day , DATEDIFF( day , 0 , @d2 ) + 1 , 0 )
  -- Sales made outside the period, eligible as in usp_ComissVendas, with what their receivables
  -- (receber.processo = the sale) took in during the period.
  SELECT
    v.CODIGO,
    v.DATA,
    v.RESP,
    c.NOME AS NOMERESP,
    v.VALOR,
    v.DESCACRES,
    v.CONDICAO,
    v.FLAGVND,
    v.CODFIL,
    p.FUNARIO AS VENDOR,
    f.NOME AS NOMEVENDOR,
    p.TIPO AS TIPOPEDIDO,
    ( SELECT CAST( SUM( rd.VALOR ) AS numeric(12,2) )
      FROM receber r
        INNER JOIN recebido rd ON rd.CODREC = r.CODIGO
      WHERE r.PROCESSO = v.CODIGO
        AND rd.DATA >= @ini
        AND rd.DATA < @fim ) AS VALORRECEBIDO
  FROM venda v
    LEFT JOIN at_pedido p ON p.CODIGO = v.CODIGO
    LEFT JOIN cliente c ON c.CODIGO = v.RESP
    LEFT JOIN at_funario f ON f.CODIGO = p.FUNARIO
  WHERE ( v.DATA < @ini OR v.DATA >= @fim )
    AND ISNULL( v.POSICAO , '' ) <> 'C'
    AND ( v.FLAGVND = 'CF' OR p.POSICAO = 'F' )
    AND ISNULL( p.TIPO , '' ) <> 'B'
    AND ( @vendor = 0 OR p.FUNARIO = @vendor )
    AND EXISTS ( SELECT 1
                 FROM receber r
                   INNER JOIN recebido rd ON rd.CODREC = r.CODIGO
                 WHERE r.PROCESSO = v.CODIGO
                   AND rd.DATA >= @ini
                   AND rd.DATA < @fim )
  ORDER BY p.FUNARIO, v.DATA, v.CODIGO
end

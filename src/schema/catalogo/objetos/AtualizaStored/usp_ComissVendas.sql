CREATE PROCEDURE usp_ComissVendas
  @d1 DateTime,
  @d2 DateTime,
  @vendor Numeric(6)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  -- Whole days: a sale made during the last day is in the period whatever time @d2 holds.
  DECLARE @ini DateTime, @fim DateTime
  SET @ini = DATEADD( day , DATEDIFF( day , 0 , @d1 ) , 0 )
  SET @fim = DATEADD( day , DATEDIFF( day , 0 , @d2 ) + 1 , 0 )
  -- The seller is the one of the order that shares the sale's code.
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
    p.TIPO AS TIPOPEDIDO
  FROM venda v
    LEFT JOIN at_pedido p ON p.CODIGO = v.CODIGO
    LEFT JOIN cliente c ON c.CODIGO = v.RESP
    LEFT JOIN at_funario f ON f.CODIGO = p.FUNARIO
  WHERE v.DATA >= @ini
    AND v.DATA < @fim
    AND ISNULL( v.POSICAO , '' ) <> 'C'
    AND ( v.FLAGVND = 'CF' OR p.POSICAO = 'F' )
    AND ISNULL( p.TIPO , '' ) <> 'B'
    AND ( @vendor = 0 OR p.FUNARIO = @vendor )
  ORDER BY p.FUNARIO, v.DATA, v.CODIGO
end

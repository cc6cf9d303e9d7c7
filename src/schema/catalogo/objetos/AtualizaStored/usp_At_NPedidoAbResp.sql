CREATE PROCEDURE usp_At_NPedidoAbResp
  @resp numeric(6)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  -- An order's customer and value are those of the sale with the same code.
  SELECT COUNT( p.codigo ) AS quantidade ,
         ISNULL( SUM( v.valor ), 0 ) AS total
  FROM at_pedido p
  INNER JOIN venda v ON v.codigo = p.codigo
  WHERE v.resp = @resp
    AND p.posicao = 'A'
end

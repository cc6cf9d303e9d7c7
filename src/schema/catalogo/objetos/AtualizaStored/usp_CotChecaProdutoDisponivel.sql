CREATE PROCEDURE usp_CotChecaProdutoDisponivel
  @codigo numeric(6)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  SELECT
    i.CODIGO,
    c.DATA,
    c.POSICAO,
    i.CODPROD,
    i.QT,
    i.FORNEC,
    i.PGANHADOR
  FROM cotitens i
    LEFT JOIN cotacao c ON c.CODIGO = i.CODIGO
  WHERE i.CODPROD = @codigo
  ORDER BY i.CODIGO
end

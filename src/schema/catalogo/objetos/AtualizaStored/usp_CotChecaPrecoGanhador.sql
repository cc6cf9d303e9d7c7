CREATE PROCEDURE usp_CotChecaPrecoGanhador
  @codigo numeric(6),
  @codprod numeric(6)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  -- A supplier that has not quoted yet (no price) goes last, never first.
  SELECT
    p.FORNEC,
    c.NOME AS NOMEFORNEC,
    p.PRECO
  FROM cotpreco p
    LEFT JOIN cliente c ON c.CODIGO = p.FORNEC
  WHERE p.CODIGO = @codigo
    AND p.CODPROD = @codprod
  ORDER BY
    CASE WHEN p.PRECO IS NULL THEN 1 ELSE 0 END,
    p.PRECO,
    p.FORNEC
end

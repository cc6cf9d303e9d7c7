CREATE PROCEDURE usp_CliDep
  @RESP numeric(6),
  @LIBERADO char(1)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  IF @LIBERADO = 'S'
    SELECT
      CODIGO,
      RESP,
      NOME,
      LIBERADO,
      CADASTRO
    FROM clidep
    WHERE RESP = @RESP
      AND LIBERADO = 'S'
    ORDER BY NOME, CODIGO
  ELSE
    SELECT
      CODIGO,
      RESP,
      NOME,
      LIBERADO,
      CADASTRO
    FROM clidep
    WHERE RESP = @RESP
    ORDER BY CADASTRO, CODIGO
end

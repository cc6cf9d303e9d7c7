CREATE PROCEDURE usp_Escrit_Compra
  @pk Int
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  -- The supplier is a person of cliente.
  SELECT
    co.*,
    c.NOME AS NOMEFORNEC,
    c.FANTASIA AS FANTASIAFORNEC,
    c.CPFCGC,
    c.ENDERECO AS ENDERECOFORNEC,
    c.NUMERO AS NUMEROFORNEC,
    c.BAIRRO AS BAIRROFORNEC,
    c.CEP AS CEPFORNEC,
    c.MUNICIPIO,
    cid.NOME AS NOMECIDADE,
    cid.UF,
    cid.IBGE
  FROM compra co
    LEFT JOIN cliente c ON c.CODIGO = co.FORNEC
    LEFT JOIN cidades cid ON cid.CODIGO = c.MUNICIPIO
  WHERE co.CODIGO = @pk
end

CREATE PROCEDURE usp_EntregaDavPre
  @cod INT
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  -- Only the items that closed with the DAV ('F') go to the delivery; the address is the customer's.
  SELECT
    d.CODIGO AS DAVPRE,
    d.EMISSAO,
    d.POSICAO,
    d.CODFIL,
    d.VENDOR,
    d.RESP,
    c.NOME AS NOMERESP,
    c.CPFCGC,
    c.FONE1,
    c.FONE2,
    c.ENDERECO,
    c.NUMERO,
    c.COMPLEM,
    c.BAIRRO,
    c.MUNICIPIO AS CIDADE,
    cid.NOME AS NOMECIDADE,
    cid.UF,
    c.CEP,
    d.OBSENTREGA,
    d.DTPREVENTREGA,
    i.SEQ,
    i.CODPROD,
    e.NOME AS NOMEPROD,
    e.UN,
    ISNULL( i.GRADE , 0 ) AS GRADE,
    g.NOME AS NOMEGRADE,
    ISNULL( i.COR , 0 ) AS COR,
    co.NOME AS NOMECOR,
    ISNULL( i.LOTE , 0 ) AS LOTE,
    l.NOME AS NOMELOTE,
    i.QUANT,
    i.ENCOMENDA
  FROM davpre d
    INNER JOIN davpre_i i ON i.CODIGO = d.CODIGO
    LEFT JOIN cliente c ON c.CODIGO = d.RESP
    LEFT JOIN cidades cid ON cid.CODIGO = c.MUNICIPIO
    LEFT JOIN estoque e ON e.CODIGO = i.CODPROD
    LEFT JOIN grade g ON g.CODIGO = i.GRADE
    LEFT JOIN cor co ON co.CODIGO = i.COR
    LEFT JOIN estlote l ON l.CODIGO = i.LOTE
  WHERE d.CODIGO = @cod
    AND i.POSICAO = 'F'
  ORDER BY i.SEQ
end

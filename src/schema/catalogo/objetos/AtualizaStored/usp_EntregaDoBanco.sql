CREATE PROCEDURE usp_EntregaDoBanco
  @cod INT
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  -- One row per item and schedule date; a delivery without items or an item not yet scheduled
  -- still shows.
  SELECT
    e.CODIGO,
    e.DATA,
    e.RESP,
    c.NOME AS NOMERESP,
    c.CPFCGC,
    c.FONE1,
    e.FONE,
    e.ENDERECO,
    e.BAIRRO,
    e.CIDADE,
    cid.NOME AS NOMECIDADE,
    cid.UF,
    e.CEP,
    e.OBS,
    e.POSICAO,
    e.DTSTATUS,
    e.CODUSER,
    e.CODFIL,
    e.DAVPRE,
    i.SEQ,
    i.CODPROD,
    es.NOME AS NOMEPROD,
    es.UN,
    i.GRADE,
    g.NOME AS NOMEGRADE,
    i.COR,
    co.NOME AS NOMECOR,
    i.LOTE,
    l.NOME AS NOMELOTE,
    i.QTFONTE,
    i.QTENTREGAR,
    i.QTDEVOLVIDA,
    i.FLAGENCOMENDA,
    i.CODENCOMENDA,
    p.DTPROGRAMADO,
    p.QT AS QTPROGRAMADA,
    p.POSICAO AS POSICAOPROGRAMADO,
    p.DTENTREGA,
    p.ROMANEIO,
    p.DEVOLUC
  FROM entrega e
    LEFT JOIN cliente c ON c.CODIGO = e.RESP
    LEFT JOIN cidades cid ON cid.CODIGO = e.CIDADE
    LEFT JOIN entrega_i i ON i.CODIGO = e.CODIGO
    LEFT JOIN estoque es ON es.CODIGO = i.CODPROD
    LEFT JOIN grade g ON g.CODIGO = i.GRADE
    LEFT JOIN cor co ON co.CODIGO = i.COR
    LEFT JOIN estlote l ON l.CODIGO = i.LOTE
    LEFT JOIN entrega_p p ON p.CODIGO = i.CODIGO AND p.SEQ = i.SEQ
  WHERE e.CODIGO = @cod
  ORDER BY i.SEQ, p.DTPROGRAMADO
end

CREATE PROCEDURE usp_CarregaItensDavPre
  @cod INT,
  @codfil INT
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  SELECT
    i.CODIGO,
    i.SEQ,
    i.CODPROD,
{{#Est_GradeCor}}
    e.NOME + ' [' + ISNULL( g.NOME , '' ) + '/' + ISNULL( co.NOME , '' ) + ']' AS NOME,
{{/Est_GradeCor}}
{{^Est_GradeCor}}
    e.NOME AS NOME,
{{/Est_GradeCor}}
    e.UN,
    e.TIPO,
    e.BALANCA,
    e.DESCITEM,
    e.VENDA,
    e.CUSTO,
    i.POSICAO,
    i.DESCPLANO,
    i.QUANT,
    i.UNITARIO,
    i.DESCACRES,
    ISNULL( i.GRADE , 0 ) AS GRADE,
    g.NOME AS NOMEGRADE,
    ISNULL( i.COR , 0 ) AS COR,
    co.NOME AS NOMECOR,
    ISNULL( i.LOTE , 0 ) AS LOTE,
    i.EMBALAGEM,
    i.CODSUP,
    i.RECOLHER,
    i.ENCOMENDA,
    i.DESCRICAO_AUX,
    e.ALIQUOTA,
    a.NOME AS NOMEALIQUOTA,
    a.VALOR AS ALIQICMS,
    e.ICMS_SAI,
    e.IPPT,
    e.IAT,
    f.FUNARIO,
    f1.NOME AS NOMEFUNARIO,
    f.FRACAO,
    f.DTINIFRACAO,
    f.DTFIMFRACAO,
    f.FUNARIO2,
    f2.NOME AS NOMEFUNARIO2,
    f.FRACAO2,
    f.DTINIFRACAO2,
    f.DTFIMFRACAO2
  FROM davpre_i i
    LEFT JOIN {{FonteProduto}} e ON e.CODIGO = i.CODPROD
    LEFT JOIN grade g ON g.CODIGO = i.GRADE
    LEFT JOIN cor co ON co.CODIGO = i.COR
    LEFT JOIN aliquota a ON a.CODIGO = e.ALIQUOTA
    LEFT JOIN davpre_if f ON f.CODIGO = i.CODIGO AND f.SEQ = i.SEQ
    LEFT JOIN at_funario f1 ON f1.CODIGO = f.FUNARIO
    LEFT JOIN at_funario f2 ON f2.CODIGO = f.FUNARIO2
  WHERE i.CODIGO = @cod
  ORDER BY i.SEQ
end

CREATE PROCEDURE usp_PegaProduto
  @codigo numeric(6),
  @codbar varchar(14),
  @codfil numeric(4)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  DECLARE @hoje datetime
  DECLARE @amanha datetime
  -- Promotion dates are whole days: a promotion runs until the end of its last day.
  SET @hoje = DATEADD( dd , DATEDIFF( dd , 0 , GETDATE() ) , 0 )
  SET @amanha = DATEADD( dd , 1 , @hoje )
  SET @codigo = ISNULL( @codigo , 0 )
  SET @codbar = LTRIM( RTRIM( ISNULL( @codbar , '' ) ) )

  SELECT TOP 1
    e.codigo AS codigo,
    c.ean AS codbar,
{{#EstEmbalagemPorItem}}
    e.nome
      + ( CASE WHEN ( c.fator IS NULL ) OR ( c.fator = 0 ) OR ( c.fator = 1 ) THEN ''
          ELSE ' (' + ISNULL( c.un , e.un ) + '/' + CONVERT( varchar(12) , CAST( c.fator AS float ) ) + ')'
          END ) AS nome,
    ( ISNULL( emb.venda , e.Venda )
      + CASE WHEN c.difVenda IS NULL THEN 0
        ELSE ISNULL( emb.venda , e.Venda ) * ISNULL( emb.difvenda , c.difVenda ) / 100
        END )
      * CASE WHEN ( c.fator IS NULL ) OR ( c.fator = 0 ) THEN 1 ELSE c.fator END AS venda,
{{/EstEmbalagemPorItem}}
{{^EstEmbalagemPorItem}}
    e.nome AS nome,
    e.Venda AS venda,
{{/EstEmbalagemPorItem}}
    e.un AS un,
    c.un AS unEmbalagem,
    c.fator AS fator,
    c.difvenda AS difVenda,
    emb.venda AS vendaEmbalagem,
    emb.difvenda AS difVendaEmbalagem,
    e.custo AS custo,
    e.situacao AS situacao,
    e.tipo AS tipo,
    e.subgrupo AS subgrupo,
    e.balanca AS balanca,
    e.descitem AS descItem,
    e.descplano AS descPlano,
    e.multiplo AS multiplo,
    e.ippt AS ippt,
    e.iat AS iat,
    e.aliquota AS aliquota,
    a.valor AS aliqIcms,
    a.reducaobasecalculo AS reducaoBaseIcms,
    a.aliq_fcp AS aliqFcp,
    e.icms_sai AS icmsSai,
    e.icmreduc AS icmReduc,
    e.mrgsubst AS mrgSubst,
    e.ipi AS ipi,
    e.codncm AS codNcm,
    e.codcest AS codCest,
    e.origem AS origem,
    ( SELECT SUM( q.qtl )
      FROM estqt q
      WHERE q.codprod = e.codigo
        AND q.codfil = @codfil ) AS qtl,
    ( SELECT SUM( q.qtd )
      FROM estqt q
      WHERE q.codprod = e.codigo
        AND q.codfil = @codfil ) AS qtd,
    CASE WHEN ( e.promocdt1 < @amanha ) AND ( e.promocdt2 >= @hoje ) THEN e.promocv END AS promocV,
    e.promocdt1 AS promocDt1,
    e.promocdt2 AS promocDt2,
    ip.codigo AS promocao,
    ip.promocv AS promocaoV,
    ip.quant AS promocaoQuant,
    ip.quantvnd AS promocaoQuantVnd,
    ip.promocdt1 AS promocaoDt1,
    ip.promocdt2 AS promocaoDt2,
    ip.flag_promo AS promocaoFlag,
    e.piscof AS pisCof,
    pc.saida AS cstPisCofins,
    pc.aliqpis AS aliqPis,
    pc.aliqcofins AS aliqCofins,
    pc.nat_rec AS natRecPisCofins,
    CASE WHEN e.origem IN ( '1' , '2' , '6' , '7' ) THEN ib.aliqimp ELSE ib.aliqnac END AS aliqIbpt,
    e.codanp AS codAnp,
    e.descanp AS descAnp,
    e.pglp AS pGlp,
    e.pgnn AS pGnn,
    e.pgni AS pGni,
    e.vlpart AS vlPart
  FROM {{FonteProduto}} e
  LEFT JOIN estcod c
    ON c.codigo = e.codigo
    AND c.ean = @codbar
  LEFT JOIN estcodemb emb
    ON emb.codprod = c.codigo
    AND emb.ean = c.ean
    AND emb.codfil = @codfil
  LEFT JOIN aliquota a
    ON a.codigo = e.aliquota
  LEFT JOIN piscof pc
    ON pc.codigo = e.piscof
  LEFT JOIN ibpt_ncm ib
    ON ib.ncm = e.codncm
  LEFT JOIN ipromoc ip
    ON ip.codprod = e.codigo
    AND ip.promocdt1 < @amanha
    AND ip.promocdt2 >= @hoje{{#CompraCustoPorFilial}} AND ip.codfil =  @codfil {{/CompraCustoPorFilial}}
  WHERE ( @codigo > 0 AND e.codigo = @codigo )
    OR ( @codbar <> '' AND c.ean = @codbar )
  -- With both keys given the product of that code comes first; then the latest promotion.
  ORDER BY
    CASE WHEN e.codigo = @codigo THEN 0 ELSE 1 END,
    ip.promocdt1 DESC,
    ip.codigo DESC
end

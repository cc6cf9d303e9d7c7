CREATE PROCEDURE usp_Escrit_CompraItens
  @chavepri Int,
  @codfil NUMERIC(6)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  SELECT
    i.CODIGO,
    i.SEQ,
    i.CODPROD,
    e.NOME,
    e.UN,
    e.CODNCM,
    e.CODCEST,
    e.ORIGEM,
    e.TIPO,
    e.ALIQUOTA,
    e.ICMS_SAI,
    i.DESC_COMP,
    i.CFOP_DEST,
    i.QUANT,
    i.UNITARIO,
    i.FATOR,
    i.DESCONTO,
    i.FC_DESCRATEIO,
    i.FRETE,
    i.SEGURO,
    i.OUTROS,
    i.CUSTO,
    i.CSTPROD,
    i.ICMPROD,
    i.BASECALC,
    i.ICMS,
    i.REDUC_ICMS,
    i.BASEST,
    i.ALIQST,
    i.ALIQ_ICMSST,
    i.REDUC_ICMSST,
    i.MVAST,
    i.VALORFCP,
    i.PERCDIFERIMENTO,
    i.VALORDIFERIMENTO,
    i.VALOR_ICMSDESON,
    i.MOTIVO_DESON,
    i.IPI,
    i.VIPI,
    i.PISPROD,
    i.CSTPIS,
    i.BASEPIS,
    i.ALIQPIS,
    i.VPIS,
    i.CSTCOFINS,
    i.BASECOFINS,
    i.ALIQCOFINS,
    i.VCOFINS,
    e.PISCOF,
    p.DESCRICAO AS PISCOF_DESCRICAO,
    p.ENTRADA AS PISCOF_CST,
    p.NAT_REC AS PISCOF_NATREC,
    e.NATRECPISCOF,
    e.PLANOCONTAENT,
    pc.NOME AS PLANOCONTA_NOME,
    pc.NATUREZA AS PLANOCONTA_NATUREZA,
    pc.CONTAREF AS PLANOCONTA_CONTAREF,
    i.GRADE,
    i.COR,
    i.LOCALDEP
  FROM icompra i
    LEFT JOIN {{FonteProduto}} e ON e.CODIGO = i.CODPROD
    LEFT JOIN piscof p ON p.CODIGO = e.PISCOF
    LEFT JOIN fisco_planocontacontabil pc ON pc.CODIGO = e.PLANOCONTAENT
  WHERE i.CODIGO = @chavepri
  ORDER BY i.SEQ
end

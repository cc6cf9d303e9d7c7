CREATE PROCEDURE usp_Escrit_Nfce
  @pk Int,
  @codfil NUMERIC(6)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  SELECT v.codigo ,
         v.data ,
         v.valor ,
         v.descacres ,
         v.condicao ,
         v.flagvnd ,
         v.posicao ,
         v.codfil ,
         v.nfce_num ,
         v.nfce_ser ,
         v.nfce_chv ,
         v.resp ,
         c.nome AS cliente_nome ,
         c.cpfcgc AS cliente_cpfcgc ,
         c.endereco AS cliente_endereco ,
         c.numero AS cliente_numero ,
         c.bairro AS cliente_bairro ,
         c.cep AS cliente_cep ,
         c.municipio AS cliente_municipio ,
         ev.ambiente AS evento_ambiente ,
         ev.chave AS evento_chave ,
         ev.datahora AS evento_datahora ,
         ev.nprot AS evento_nprot ,
         ev.cstat AS evento_cstat ,
         ev.xmotivo AS evento_xmotivo ,
         ev.numero AS evento_numero ,
         ev.serie AS evento_serie ,
         ev.registro AS evento_registro
    FROM venda v
    LEFT JOIN cliente c
      ON c.codigo = v.resp
    LEFT JOIN eventos_nfce ev
      ON ev.codvnd = v.codigo
   WHERE v.codigo = @pk
     AND v.codfil = @codfil
   ORDER BY ev.datahora
end

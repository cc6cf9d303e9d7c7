CREATE PROCEDURE usp_Escrit_NfceItens
  @chavepri Int
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  SELECT i.nvenda ,
         i.seq ,
         i.codprod ,
         e.nome ,
         e.un ,
         e.codncm ,
         e.codcest ,
         e.origem ,
         i.quant ,
         i.unitario ,
         i.descacres ,
         i.subtotal ,
         i.aliquota ,
         i.cst ,
         i.aliqicm ,
         i.basenfce ,
         i.aliqfcp ,
         i.reducaobasecalculo ,
         i.posicao ,
         e.piscof ,
         p.descricao AS piscof_descricao ,
         p.saida AS piscof_cst ,
         p.aliqpis AS piscof_aliqpis ,
         p.aliqcofins AS piscof_aliqcofins ,
         p.nat_rec AS piscof_natrec ,
         e.natrecpiscof ,
         e.planocontasaida ,
         pc.nome AS planoconta_nome ,
         pc.natureza AS planoconta_natureza ,
         pc.contaref AS planoconta_contaref
    FROM vendai i
    LEFT JOIN estoque e
      ON e.codigo = i.codprod
    LEFT JOIN piscof p
      ON p.codigo = e.piscof
    LEFT JOIN fisco_planocontacontabil pc
      ON pc.codigo = e.planocontasaida
   WHERE i.nvenda = @chavepri
     AND ISNULL( e.un , '' ) <> 'SE'
   ORDER BY i.seq
end

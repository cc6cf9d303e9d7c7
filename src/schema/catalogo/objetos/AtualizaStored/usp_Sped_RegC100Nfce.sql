CREATE PROCEDURE usp_Sped_RegC100Nfce
  @codfil Int,
  @datahoraini datetime,
  @datahorafim datetime,
  @serie Int
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  SELECT ev.codvnd ,
         ev.ambiente ,
         ev.chave ,
         ev.datahora ,
         ev.nprot ,
         ev.cstat ,
         ev.xmotivo ,
         ev.numero ,
         ev.serie ,
         ev.registro ,
         ev.coduser ,
         v.data AS venda_data ,
         v.valor AS venda_valor ,
         v.descacres AS venda_descacres ,
         v.resp AS venda_resp ,
         v.codfil AS venda_codfil
    FROM eventos_nfce ev
   INNER JOIN venda v
      ON v.codigo = ev.codvnd
   WHERE v.codfil = @codfil
     AND ev.serie = @serie
     AND ev.datahora BETWEEN @datahoraini AND @datahorafim
     AND ev.cstat <> '000'
   ORDER BY ev.numero ,
            ev.datahora
end

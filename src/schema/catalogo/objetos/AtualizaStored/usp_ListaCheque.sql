CREATE PROCEDURE usp_ListaCheque
  @docto char(9),
  @banco numeric(3),
  @agencia numeric(4),
  @conta varchar(11)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  SELECT r.codigo,
         r.resp,
         r.docto,
         r.parcela,
         r.emissao,
         r.vencto,
         r.valor,
         r.valorab,
         r.posicao,
         r.dtstatus,
         ch.codigo AS cheque,
         ch.cpfcgc AS chequeCpfCgc,
         ch.devoluc AS chequeDevolvido
  FROM chrec ch
  INNER JOIN receber r ON r.cheque = ch.codigo
  WHERE ch.docto = @docto
    AND ch.banco = @banco
    AND ch.agencia = @agencia
    AND ch.conta = @conta
  ORDER BY r.vencto,
           r.codigo
end

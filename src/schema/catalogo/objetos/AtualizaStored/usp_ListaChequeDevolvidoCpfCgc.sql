CREATE PROCEDURE usp_ListaChequeDevolvidoCpfCgc
  @CpfCgc varchar(18)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  SELECT codigo,
         resp,
         banco,
         agencia,
         conta,
         docto,
         valor,
         vencto,
         cpfcgc,
         devdt1,
         devdt2,
         devlancto
  FROM chrec
  WHERE cpfcgc = @CpfCgc
    AND devoluc = 'S'
  ORDER BY vencto,
           codigo
end

CREATE PROCEDURE usp_FinancClassificaDoctoPagto
  @tabela char(1),
  @codigo numeric(10)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  IF @tabela = 'R'
    SELECT valor,
           taxa,
           valorab,
           vencto,
           dtstatus,
           posicao
    FROM receber
    WHERE codigo = @codigo
  ELSE
    SELECT valor,
           taxa,
           valorab,
           vencto,
           dtstatus,
           posicao
    FROM pagar
    WHERE codigo = @codigo
end

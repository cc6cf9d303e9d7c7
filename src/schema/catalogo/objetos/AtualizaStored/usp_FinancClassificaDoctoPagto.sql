CREATE PROCEDURE usp_FinancClassificaDoctoPagto
  @tabela char(1),
  @codigo numeric(10)
WITH ENCRYPTION AS
begin
  RETURN 0
end

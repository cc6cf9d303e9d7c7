CREATE PROCEDURE usp_FinancAchaDocto
  @tabela char(10),
  @docto char(9),
  @parcela numeric(3),
  @resp numeric(6),
  @posicao char(2)
WITH ENCRYPTION AS
begin
  RETURN 0
end

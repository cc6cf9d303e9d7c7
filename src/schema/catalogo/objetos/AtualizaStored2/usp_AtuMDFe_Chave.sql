CREATE PROCEDURE usp_AtuMDFe_Chave
  @codigo numeric(6),
  @key char(44)
WITH ENCRYPTION AS
begin
  RETURN 0
end

CREATE PROCEDURE usp_AtuNf_Chave
  @codigo numeric(6),
  @key char(60)
WITH ENCRYPTION AS
begin
  RETURN 0
end

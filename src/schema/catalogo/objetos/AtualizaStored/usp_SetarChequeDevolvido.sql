CREATE PROCEDURE usp_SetarChequeDevolvido
  @codigo int,
  @taxa numeric(7,2),
  @port numeric(3),
  @devdt1 DateTime,
  @devdt2 DateTime
WITH ENCRYPTION AS
begin
  RETURN 0
end

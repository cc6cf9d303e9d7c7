CREATE PROCEDURE usp_AtuCustoEstoque
  @codigo numeric(6),
  @custo numeric(8,2),
  @userAtu numeric(4)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  -- The previous cost moves to custoAnt only when the cost really changes, so that saving the
  -- same cost again does not wipe the previous one out.
  UPDATE estoque
  SET custoAnt = CASE WHEN custo = @custo THEN custoAnt ELSE custo END,
      custo = @custo,
      alterado = GETDATE(),
      userAtu = @userAtu
  WHERE codigo = @codigo
end

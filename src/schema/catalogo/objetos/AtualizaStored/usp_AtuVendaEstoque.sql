CREATE PROCEDURE usp_AtuVendaEstoque
  @codigo numeric(6),
  @venda numeric(8,2),
  @precific numeric(6),
  @userAtu numeric(4)
WITH ENCRYPTION AS
begin
  RETURN 0
end

CREATE PROCEDURE usp_ListaCheque
  @docto char(9),
  @banco numeric(3),
  @agencia numeric(4),
  @conta varchar(11)
WITH ENCRYPTION AS
begin
  RETURN 0
end

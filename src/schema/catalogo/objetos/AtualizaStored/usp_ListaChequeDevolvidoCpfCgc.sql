CREATE PROCEDURE usp_ListaChequeDevolvidoCpfCgc
  @CpfCgc varchar(18)
WITH ENCRYPTION AS
begin
  RETURN 0
end

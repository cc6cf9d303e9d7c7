CREATE PROCEDURE usp_IncluiLogCad
  @tabela varchar(10),
  @campo varchar(30),
  @pk int,
  @vAnt text,
  @vAtu text,
  @codUser numeric(4)
WITH ENCRYPTION AS
begin
  RETURN 0
end

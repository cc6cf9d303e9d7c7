CREATE PROCEDURE usp_IncluiLogCad
  @tabela varchar(10),
  @campo varchar(30),
  @pk int,
  @vAnt text,
  @vAtu text,
  @codUser numeric(4)
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  INSERT INTO logcad ( TABELA , CAMPO , PK , VANT , VATU , DTSTATUS , CODUSER )
  VALUES ( @tabela , @campo , @pk , @vAnt , @vAtu , GETDATE() , @codUser )
end

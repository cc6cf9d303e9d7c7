CREATE PROCEDURE usp_AtuNf_ProtID
  @codigo numeric(6),
  @protID CHAR(25)
WITH ENCRYPTION AS
begin
  RETURN 0
end

CREATE PROCEDURE usp_CliDep
  @RESP numeric(6),
  @LIBERADO char(1)
WITH ENCRYPTION AS
begin
  RETURN 0
end

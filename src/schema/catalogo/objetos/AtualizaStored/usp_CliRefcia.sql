CREATE PROCEDURE usp_CliRefcia
  @RESP numeric(6)
WITH ENCRYPTION AS
begin
  RETURN 0
end

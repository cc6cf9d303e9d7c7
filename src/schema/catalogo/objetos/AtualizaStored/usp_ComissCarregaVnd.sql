CREATE PROCEDURE usp_ComissCarregaVnd
  @nvenda INT
WITH ENCRYPTION AS
begin
  RETURN 0
end

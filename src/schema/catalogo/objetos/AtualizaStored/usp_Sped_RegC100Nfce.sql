CREATE PROCEDURE usp_Sped_RegC100Nfce
  @codfil Int,
  @datahoraini datetime,
  @datahorafim datetime,
  @serie Int
WITH ENCRYPTION AS
begin
  RETURN 0
end

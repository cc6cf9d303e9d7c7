CREATE PROCEDURE usp_rflagdb
  @codigo nvarchar(20)
WITH ENCRYPTION AS
begin
  SELECT valor FROM flags_in WHERE codigo = @codigo
end

CREATE PROCEDURE usp_EstLiberaCodbar
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  DELETE FROM estcod
   WHERE NOT EXISTS ( SELECT 1
                        FROM estoque e
                       WHERE e.codigo = estcod.codigo )
end
